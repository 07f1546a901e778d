/*
 * Carries a run from its arguments to its exit code: picks the backend, loads the script, starts
 * the recording, hooks both into each loop pass and merges their results. Prepare comes first,
 * because the two paths it stores decide in the later calls whether the script and the recorder
 * take part.
 */
#include "harness/CScriptSession.h"

#include "platform/Module.h"
#include "platform/Platform.h"
#include "platform/RecordFile.h"
#include "platform/WindowSystem.h"
#include "platform/headless/HeadlessControls.h"

void CScriptSession::SetArguments(int argc, char** argv) { plat::SetProcessArguments(argc, argv); }

bool CScriptSession::Prepare(const std::string& scriptPath, const std::string& recordPath, const std::string& frames,
                             std::string& error) {
    script = scriptPath;
    record = recordPath;
    plat::SelectBackend(script.empty() ? plat::PlayBackendName() : "headless");
    if (!script.empty()) {
        if (!runner.Load(script, error)) return false;
        // No output may write over the script or another output's file.
        if (!runner.CheckOutputs(record, frames, error)) return false;
        if (!runner.SoundCapture().empty()) plat::headless::SetAudioCapture(runner.SoundCapture());
        if (!frames.empty()) runner.SaveFramesTo(frames);
    }
    // Started only after the script and the outputs passed their checks, so a refused run never
    // reaches the recorder.
    if (!record.empty() && !recorder.Start(record, error)) return false;
    return true;
}

void CScriptSession::Attach(IScriptTarget& app) {
    if (!script.empty()) runner.Attach(app);
    if (!record.empty()) recorder.Attach(app);
    // The runner goes first, so a clock move the script makes in this pass is done before the
    // recorder's turn. The hook holds this session's address until Finish removes it.
    plat::SetPassHook([this] {
        runner.OnPass();
        recorder.OnPass();
    });
}

bool CScriptSession::OpenWindowSystem(std::string& reason) {
    if (!plat::StartWindowSystem(reason)) {
        recorder.Finish();
        return false;
    }
    if (!record.empty()) plat::CatchStopSignals();
    return true;
}

int CScriptSession::Finish(std::vector<std::string>& errors) {
    plat::SetPassHook(nullptr);
    plat::headless::SetIdleHook(nullptr);
    // Must precede ExitCode, as commands left over make the run fail.
    if (!script.empty()) runner.ProgramEnded();
    int code = script.empty() ? 0 : runner.ExitCode();
    if (!recorder.Finish()) {
        errors.push_back("the recording " + record + " could not be written in full");
        code = 1;
    }
    if (!script.empty() && !plat::headless::AudioCaptureError().empty()) {
        errors.push_back("the sound capture failed: " + plat::headless::AudioCaptureError());
        code = 1;
    }
    return code;
}
