// The root of a component tree: connects the tree to the input service, turns input events
// into GUI messages, keeps the keyboard focus (Tab and arrow-key navigation), synthesises
// mouse-button messages and draws the tree through stacks of clip rectangles and origins.
// The clip and origin operations are abstract; CGuiService binds them to a drawing page.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/Service.h"
#include "gui/CComponent.h"
#include "input/InputEvent.h"
#include "input/KeyCodes.h"

class XBasicInput;

// Events of a service registered as "WindowFrame": type 1 reports a new size of the surface
// the GUI lives on. No such service exists in the game; the frame follows one if it appears.
struct WindowFrameEvent {
    int type = 0;
    int width = 0;
    int height = 0;
};
constexpr int kWindowFrameResized = 1;

class IWindowFrameListener {
public:
    virtual ~IWindowFrameListener() = default;
    virtual bool OnWindowFrameEvent(const WindowFrameEvent& event) = 0;
};

class IWindowFrameService : public IService {
public:
    virtual void AddListener(IWindowFrameListener* listener) = 0;
    virtual void RemoveListener(IWindowFrameListener* listener) = 0;
};

// Indices into the colour scheme, in the order of the window system's colour table.
enum GuiColour {
    kColScrollBar,
    kColDesktop,
    kColActiveCaption,
    kColInactiveCaption,
    kColMenu,
    kColWindow,
    kColWindowFrame,
    kColMenuText,
    kColWindowText,
    kColCaptionText,
    kColActiveBorder,
    kColInactiveBorder,
    kColAppWorkspace,
    kColHighlight,
    kColHighlightText,
    kColButtonFace,
    kColButtonShadow,
    kColGreyText,
    kColButtonText,
    kColInactiveCaptionText,
    kColButtonHighlight,
    kCol3DDarkShadow,
    kCol3DLight,
    kColTooltipText,
    kColTooltipBackground,
    kColHotTracked,
    kColActiveCaptionGradient,
    kColInactiveCaptionGradient,
    kColMenuHighlight,
    kColMenuBar,
    kGuiColourCount
};

class CWindowFrame : public CComponent {
public:
    CWindowFrame();
    ~CWindowFrame() override;

    // --- Clip and origin ---
    virtual void SetClip(int x, int y, int w, int h) = 0;
    virtual void SetOrigin(int x, int y) = 0;
    // Pushes the drawing surface's current clip rectangle and origin.
    virtual void SaveClip() = 0;
    virtual void PushClip(int x, int y, int w, int h, int originX, int originY);
    virtual void PopClip();
    // The top clip rectangle and the top origin; an empty stack leaves its outputs alone.
    virtual void GetClip(int& x, int& y, int& w, int& h, int& originX, int& originY) const;

    virtual void CloseById(int id);
    virtual void Close(CComponent* component);
    virtual void DrawComponent(CComponent* component);
    virtual void DrawChildren(CComponent* component);

    bool HandleMessage(const GuiMessage& message) override;
    void SetFocus(CComponent* component) override;
    CComponent* GetFocus() const override { return focus; }

    void Draw();
    // The nearest component in the direction of an arrow key (200 up, 203 left, 205 right,
    // 208 down), searched inside `container` from the centre of `start`; `start` when none.
    CComponent* Navigate(CComponent* container, CComponent* start, int key);

    // Input event (type, a, b) to GUI message; false for types the GUI ignores.
    static bool TranslateInput(int type, int a, int b, GuiMessage& out);
    // Feeds one input event to the frame; what the input listener part does. Always true.
    bool OnInput(int type, int a, int b);
    // The part registered with the input service's listener list.
    IInputListener* InputListener() { return &inputPart; }

    // 0xFFRRGGBB.
    uint32_t Colour(int index) const;
    bool IsClippedAway() const { return clippedAway; }
    IService* Input() const { return input; }
    // The object registered in the service registry.
    IService* ServicePart() { return &servicePart; }

    static constexpr uint32_t kTabKey = kKeyTab;
    static constexpr uint32_t kUpKey = kKeyUp;
    static constexpr uint32_t kLeftKey = kKeyLeft;
    static constexpr uint32_t kRightKey = kKeyRight;
    static constexpr uint32_t kDownKey = kKeyDown;

protected:
    // True while Shift is held, asked from the input service.
    virtual bool ShiftHeld() const;
    void HookService(const std::string& name, IService* service);
    void UnhookService(const std::string& name, IService* service);

    class InputPartImpl : public IInputListener {
    public:
        explicit InputPartImpl(CWindowFrame* owner) : owner(owner) {}
        bool OnInputEvent(const InputEvent& event) override { return owner->OnInput(event.type, event.a, event.b); }
        CWindowFrame* owner;
    };
    class ServicePartImpl : public IService {
    public:
        explicit ServicePartImpl(CWindowFrame* owner) : owner(owner) {}
        void ServiceAdded(const std::string& name, IService* service) override;
        void ServiceRemoved(const std::string& name, IService* service) override;
        void Attached() override;
        void Detached() override;
        CWindowFrame* owner;
    };
    class WindowPartImpl : public IWindowFrameListener {
    public:
        explicit WindowPartImpl(CWindowFrame* owner) : owner(owner) {}
        bool OnWindowFrameEvent(const WindowFrameEvent& event) override;
        CWindowFrame* owner;
    };

    InputPartImpl inputPart{this};
    ServicePartImpl servicePart{this};
    WindowPartImpl windowPart{this};
    std::vector<GuiRect> clipStack;     // top = last
    std::vector<GuiPoint> originStack;  // top = last
    IService* input = nullptr;
    XBasicInput* inputEvents = nullptr;  // the input service as the list its events come from
    IWindowFrameService* windowService = nullptr;
    bool clippedAway = false;
    std::array<uint32_t, kGuiColourCount> colours{};
    CComponent* focus = nullptr;
};
