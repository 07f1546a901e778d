// Base of every game state. States are created by name from the state registry and stacked
// in a CStateMachine, which owns them.
#pragma once

#include <map>
#include <string>

#include "events/Message.h"
#include "gui/IGuiListener.h"

class CGfxPage;
class CStateMachine;

class CGameState : public QueuedMessageListener {
public:
    ~CGameState() override = default;
    // Not called by the framework; a state that wants copies provides it.
    virtual CGameState* Clone() const = 0;
    // After the state went on the stack.
    virtual void Enter() {}
    // After the state came off the stack, before it is deleted.
    virtual void Leave() {}
    // Every stacked state draws, bottom to top.
    virtual void Render(CGfxPage* page) = 0;
    // Seconds since the last frame for the top state, 0 for the others.
    virtual void Update(float elapsed) {}
    // Once per fixed step, top state only.
    virtual void HandleInput() {}
    virtual void Suspend() {}
    // The state became top again because the one above went at machine destruction.
    virtual void Resume() {}
    virtual bool OnGuiEvent(const GuiNotification& event) { return false; }
    bool OnMessage(const Message& message) override { return false; }

    std::string name;                           // the registry name it was created under
    CStateMachine* owner = nullptr;             // the machine holding it, null when not stacked
    std::map<std::string, std::string> params;  // parameters of the change that created it
};
