/*
 * Checks when the service registry calls its hooks and what it refuses. Watchers append one line
 * per hook call to a shared vector, so comparing it with the expected lines shows both which hooks
 * ran and in what order. The second test also captures the log, to see a taken name reported.
 */
#include "core/Service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"

namespace {

struct Watcher : IService {
    std::string tag;
    // Must be set before the watcher is registered, since the hooks use it without a check.
    std::vector<std::string>* log = nullptr;
    void ServiceAdded(const std::string& name, IService*) override { log->push_back(tag + "+" + name); }
    void ServiceRemoved(const std::string& name, IService*) override { log->push_back(tag + "-" + name); }
    void Attached() override { log->push_back(tag + ".attached"); }
    void Detached() override { log->push_back(tag + ".detached"); }
};

TEST(ServiceTest, HooksRunInNameOrder) {
    IEnvironment env;
    std::vector<std::string> log;
    Watcher a, b, c;
    a.tag = "a", b.tag = "b", c.tag = "c";
    a.log = b.log = c.log = &log;
    env.SetService("Zeta", &a);
    env.SetService("Alpha", &b);
    log.clear();
    env.SetService("Mid", &c);
    // Zeta was registered before Alpha, so name order and registration order differ: b, under
    // Alpha, is told before a, under Zeta.
    EXPECT_EQ(log, (std::vector<std::string>{"c.attached", "b+Mid", "a+Mid"}));
    EXPECT_EQ(c.environment, &env);
    EXPECT_EQ(env.GetService("Mid"), &c);
    log.clear();
    env.RemoveService("Mid");
    EXPECT_EQ(log, (std::vector<std::string>{"c.detached", "b-Mid", "a-Mid"}));
    EXPECT_EQ(c.environment, nullptr);
    EXPECT_EQ(env.GetService("Mid"), nullptr);
}

TEST(ServiceTest, TakenNameIsLoggedOnceAndUnknownRemovalIsSilent) {
    LogCapture capture;
    IEnvironment env;
    std::vector<std::string> log;
    Watcher first, second;
    first.log = second.log = &log;
    env.SetService("Logger", &first);
    env.SetService("Logger", &second);
    EXPECT_EQ(env.GetService("Logger"), &first);
    // A refused service is not attached, so its environment stays null.
    EXPECT_EQ(second.environment, nullptr);
    EXPECT_EQ(LogCapture::Lines(),
              (std::vector<std::string>{"IEnvironment::SetService Service Logger already registered!\n"}));
    log.clear();
    env.RemoveService("Nobody");
    EXPECT_TRUE(log.empty());
}

}  // namespace
