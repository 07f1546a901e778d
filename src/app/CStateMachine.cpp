/*
 * Keeps the stack of game states and carries out its changes, with the back of the vector as the
 * top. Push and pop run Enter and Leave, while attach and detach skip both and send an event
 * through the global queue instead. The ByName methods build a state through the registry and then
 * go through the virtual ChangeState and PushState, so overrides apply to them too.
 */
#include "app/CStateMachine.h"

#include <algorithm>

#include "app/StateRegistry.h"
#include "core/Log.h"
#include "events/CEventQueue.h"

CStateMachine::CStateMachine() {
    CEventQueue& queue = GetGlobalQueue();
    stateInitializedId = queue.RegisterEvent("App.StateInitialized");
    stateExitedId = queue.RegisterEvent("App.StateExited");
    statePushedOnStackId = queue.RegisterEvent("App.StatePushedOnStack");
    stateRemovedFromStackId = queue.RegisterEvent("App.StateRemovedFromStack");
    sendStateParamId = queue.RegisterEvent("App.SendStateParam");
}

CStateMachine::~CStateMachine() {
    CEventQueue& queue = GetGlobalQueue();
    while (!stack.empty()) {
        CGameState* state = stack.back();
        stack.pop_back();
        state->Leave();
        queue.SendEvent("App.StateExited", state->name);
        delete state;
        if (!stack.empty()) stack.back()->Resume();
    }
    // Last, since the loop above still sends "App.StateExited".
    for (int32_t id :
         {stateInitializedId, stateExitedId, statePushedOnStackId, stateRemovedFromStackId, sendStateParamId})
        queue.UnregisterEvent(id);
}

bool CStateMachine::OnGuiEvent(const GuiNotification& event) {
    if (!stack.empty()) stack.back()->OnGuiEvent(event);
    return true;
}

void CStateMachine::PushState(CGameState* state) {
    if (!state) return;
    stack.push_back(state);
    // Set before Enter, so that Enter can already reach the machine.
    state->owner = this;
    state->Enter();
}

void CStateMachine::PopState() {
    if (stack.empty()) return;
    CGameState* state = stack.back();
    // Off the stack before Leave, so TopState already gives the state below while Leave runs.
    stack.pop_back();
    state->Leave();
    delete state;
}

// A null state still pops the old one and puts nothing in its place.
void CStateMachine::ChangeState(CGameState* state) {
    PopState();
    PushState(state);
}

void CStateMachine::AttachState(CGameState* state) {
    if (!state) return;
    state->owner = this;
    stack.push_back(state);
    GetGlobalQueue().SendEvent("App.StatePushedOnStack", state->name);
}

void CStateMachine::DetachState(CGameState* state) {
    if (!state) return;
    stack.erase(std::remove(stack.begin(), stack.end(), state), stack.end());
    state->owner = nullptr;
    GetGlobalQueue().SendEvent("App.StateRemovedFromStack", state->name);
}

// The size is read afresh on each turn: if the top of three states pushes another from its Update,
// the new fourth is updated in the same pass and gets elapsed too.
void CStateMachine::UpdateStates(float elapsed) {
    // By index on the live stack: a state's Update may pop states, and a copy could then
    // hold deleted ones.
    for (size_t i = 0; i < stack.size(); ++i) stack[i]->Update(i + 1 == stack.size() ? elapsed : 0.0f);
}

void CStateMachine::ChangeStateByName(const std::string& text) {
    std::string name;
    std::map<std::string, std::string> params;
    ParseStateName(text, name, params);
    CGameState* state = CreateState(name);
    // Tested before ChangeState, because that pops and deletes the current state first.
    if (!state) {
        LogWarning("XFrameApp: Trying to change to unregistered state %s", name.c_str());
        return;
    }
    state->params = std::move(params);
    ChangeState(state);
}

void CStateMachine::PushStateByName(const std::string& text) {
    CGameState* state = CreateState(text);
    if (!state) {
        LogWarning("Velkor2d: Trying to push unregistered state %s", text.c_str());
        return;
    }
    PushState(state);
}
