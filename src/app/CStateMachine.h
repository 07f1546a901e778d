// A stack of game states. The machine owns the stacked states and deletes them when they are
// popped. It listens to the GUI so that GUI notifications reach the top state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/CGameState.h"
#include "events/Message.h"
#include "gui/IGuiListener.h"

class CStateMachine : public IGuiListener {
public:
    // Registers the five state notification events with the global queue.
    CStateMachine();
    // Pops what is still stacked (Leave, "App.StateExited", delete, Resume of the new top) and
    // unregisters the five events.
    ~CStateMachine() override;
    CStateMachine(const CStateMachine&) = delete;
    CStateMachine& operator=(const CStateMachine&) = delete;

    // Hands the notification to the top state, if any; true.
    bool OnGuiEvent(const GuiNotification& event) override;
    // Puts the state on top (the machine takes it over) and calls its Enter. Null is ignored.
    virtual void PushState(CGameState* state);
    // Takes the top state off, calls its Leave and deletes it; nothing on an empty stack.
    virtual void PopState();
    // PopState, then PushState.
    virtual void ChangeState(CGameState* state);
    // Stacks the state without Enter and sends "App.StatePushedOnStack".
    virtual void AttachState(CGameState* state);
    // Unstacks every occurrence without Leave or delete and sends "App.StateRemovedFromStack".
    virtual void DetachState(CGameState* state);
    virtual bool OnMessage(const Message& message) { return false; }

    // Top state gets elapsed, the others 0.
    void UpdateStates(float elapsed);

    // "App.ChangeState" by text: "Name" or "Name(key=value, ...)". A name that is not
    // registered is logged and changes nothing.
    void ChangeStateByName(const std::string& text);
    // "App.PushState" by text: the whole text is the name (no parameters).
    void PushStateByName(const std::string& text);

    CGameState* TopState() const { return stack.empty() ? nullptr : stack.back(); }
    const std::vector<CGameState*>& Stack() const { return stack; }

protected:
    int32_t stateInitializedId = 0;
    int32_t stateExitedId = 0;
    int32_t statePushedOnStackId = 0;
    int32_t stateRemovedFromStackId = 0;
    int32_t sendStateParamId = 0;
    std::vector<CGameState*> stack;  // bottom first, top last; owned
};
