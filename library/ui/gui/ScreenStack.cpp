/*
 * Manages a stack of screens through queued commands. Push and pop requests only enter the queue;
 * calculate later executes them and then updates the active screens. Screens are not owned: each
 * registers itself with its system, and whichever side is destroyed first cuts the link. A screen
 * destroyed while on the stack leaves a null entry, which keeps the positions of the others until
 * a pop removes it.
 */
#include "library/ui/gui/ScreenStack.h"

#include "library/ThrowPoint.h"

#include <algorithm>
#include <deque>
#include <set>
#include <utility>
#include <vector>

namespace tovak::screens {

struct Screen::Impl_ {
    Screen* self;
    ScreenSystem* system;
    bool active = false;
    bool modal = false;
};

struct ScreenSystem::Impl_ {
    using Entry = std::pair<Command, Screen*>;

    ScreenSystem* self;
    std::vector<Screen*> stack;
    std::deque<Entry> queue;
    // The commands being executed (taken from the queue as a whole); a screen destroyed while
    // they run is struck from here as well.
    std::deque<Entry> running;
    // Every living screen made for this system, so that none keeps a dangling link to it.
    std::set<Screen*> screens;

    void execute(Command code, Screen* screen);
    void push(Screen* screen, bool modal);
    void pop();
    void pop_to(Screen* screen);
    void activate_top();
    static void drop_commands(std::deque<Entry>& commands, const Screen* screen)
    {
        // Commands without a screen, such as a plain pop, hold null and are therefore kept.
        std::erase_if(commands, [screen](const Entry& entry) { return entry.second == screen; });
    }
};

// --- Screen ---

Screen::Screen(ScreenSystem& system) : m_impl(new Impl_{this, &system, false, false})
{
    system.m_impl->screens.insert(this);
}

Screen::~Screen()
{
    if (ScreenSystem* system = m_impl->system) {
        // Runs before the striking of commands: it may queue a pop, and that pop survives because
        // its entry names no screen.
        if (system->contains(this))
            system->on_screen_destroyed(this);
        // A command queued for this screen would later reach freed memory.
        ScreenSystem::Impl_::drop_commands(system->m_impl->queue, this);
        ScreenSystem::Impl_::drop_commands(system->m_impl->running, this);
        system->m_impl->screens.erase(this);
    }
}

ScreenSystem* Screen::screen_system() const { return m_impl->system; }
bool Screen::is_active() const { return m_impl->active; }
bool Screen::is_modal() const { return m_impl->modal; }
void Screen::set_modal(bool modal) { m_impl->modal = modal; }

void Screen::set_active(bool active)
{
    if (m_impl->active == active)
        return;
    // The flag changes before the hook runs, so a hook that asks is_active sees the new state.
    m_impl->active = active;
    if (active)
        on_enabled();
    else
        on_disabled();
}

void Screen::deactivate()
{
    if (!m_impl->active)
        return;
    m_impl->active = false;
    on_disabled();
}

bool Screen::is_top() const { return m_impl->system != nullptr && m_impl->system->top_screen() == this; }

// --- ScreenSystem ---

ScreenSystem::ScreenSystem() : m_impl(new Impl_{this, {}, {}, {}, {}}) { }

ScreenSystem::~ScreenSystem()
{
    // Screens may outlive the system. With a null link their destructor skips the clean-up and
    // is_top answers false.
    for (Screen* screen : m_impl->screens)
        screen->m_impl->system = nullptr;
}

void ScreenSystem::queue_command(Command code, Screen* screen)
{
    m_impl->queue.emplace_back(code, screen);
    m_pending = true;
    // This is the top at the time of the request, before any queued command has run. A modal top
    // gets on_change_queued but not on_before_change.
    Screen* top = m_impl->stack.empty() ? nullptr : m_impl->stack.back();
    if (top != nullptr) {
        if (!top->is_modal())
            top->on_before_change();
        top->on_change_queued();
    }
}

void ScreenSystem::push_screen(Screen* screen)
{
    on_push_requested(screen);
    queue_command(push_command, screen);
}

void ScreenSystem::push_modal_screen(Screen* screen)
{
    on_push_modal_requested(screen);
    queue_command(push_modal_command, screen);
}

void ScreenSystem::pop_screen()
{
    on_pop_requested();
    queue_command(pop_command, nullptr);
}

Screen* ScreenSystem::top_screen() const { return m_impl->stack.empty() ? nullptr : m_impl->stack.back(); }
bool ScreenSystem::stack_empty() const { return m_impl->stack.empty(); }
bool ScreenSystem::queue_empty() const { return m_impl->queue.empty(); }
size_t ScreenSystem::stack_size() const { return m_impl->stack.size(); }
Screen* ScreenSystem::stack_entry(size_t index) const { return m_impl->stack.at(index); }

bool ScreenSystem::contains(const Screen* screen) const
{
    return std::find(m_impl->stack.begin(), m_impl->stack.end(), screen) != m_impl->stack.end();
}

bool ScreenSystem::pop_queued() const
{
    // Looks at waiting commands only; those already moved to running are not counted.
    return std::any_of(m_impl->queue.begin(), m_impl->queue.end(), [](const Impl_::Entry& entry) {
        return entry.first == pop_command || entry.first == pop_to_command || entry.first == pop_all_command;
    });
}

void ScreenSystem::calculate()
{
    // Hooks may queue further commands while a batch runs; the outer loop takes these as a new
    // batch, so the stack has settled before any screen is updated.
    while (!m_impl->queue.empty()) {
        m_impl->running = std::move(m_impl->queue);
        m_impl->queue.clear();
        while (!m_impl->running.empty()) {
            const Impl_::Entry entry = m_impl->running.front();
            // Removed before it is executed, since executing it may destroy a screen and strike
            // entries from running.
            m_impl->running.pop_front();
            m_impl->execute(entry.first, entry.second);
        }
    }
    // Settled before on_calculating, so a request made there raises the flag again for the next
    // step.
    m_pending = !m_impl->queue.empty();
    on_calculating();
    // Requests made here wait for the next step; a screen destroyed here only nulls its entry.
    for (size_t i = 0; i < m_impl->stack.size(); ++i) {
        Screen* screen = m_impl->stack[i];
        // Goes from bottom to top, so a screen left active under a modal one is updated before it.
        if (screen != nullptr && screen->is_active())
            screen->on_calculate();
    }
}

void ScreenSystem::on_screen_destroyed(Screen* screen)
{
    // Losing the active top needs a pop to clear its entry and wake the screen below. One already
    // queued will do that, and a second would remove one screen too many.
    if (top_screen() == screen && screen->is_active() && !pop_queued())
        pop_screen();
    auto it = std::find(m_impl->stack.begin(), m_impl->stack.end(), screen);
    if (it != m_impl->stack.end())
        *it = nullptr;
}

void ScreenSystem::Impl_::execute(Command code, Screen* screen)
{
    switch (code) {
    case push_command:
        push(screen, false);
        break;
    case push_modal_command:
        push(screen, true);
        break;
    case reserved_command:
        throw_exception(ThrowPoint{__FILE__, __LINE__, __func__}, "NOT IMPLEMENTED");
    case pop_command:
        pop();
        break;
    case pop_to_command:
        pop_to(screen);
        break;
    case pop_all_command:
        // Each pop activates the screen beneath before that one is popped in turn, so the lower
        // screens receive activation hooks on the way down.
        while (!stack.empty())
            pop();
        break;
    }
}

void ScreenSystem::Impl_::push(Screen* screen, bool modal)
{
    if (screen == nullptr)
        return;
    if (Screen* top = stack.empty() ? nullptr : stack.back()) {
        // Under a modal screen the screen below stays active and keeps its updates.
        if (!modal)
            top->deactivate();
        // The covered screen gets this hook in both cases, even when it stays active.
        top->on_deactivated();
    }
    // A screen appears at most once: pushing A onto A, B gives B, A.
    std::erase(stack, screen);
    // A plain push leaves the flag as it is and does not clear it.
    if (modal)
        screen->set_modal(true);
    stack.push_back(screen);
    if (modal)
        self->on_modal_screen_pushed(screen);
    else
        self->on_screen_pushed(screen);
    // on_activated comes before on_enabled, which set_active calls if the screen was inactive.
    screen->on_activated();
    screen->set_active(true);
}

void ScreenSystem::Impl_::activate_top()
{
    Screen* top = stack.empty() ? nullptr : stack.back();
    if (top == nullptr)
        return;
    top->on_activated();
    // A screen that stayed active under a modal one gets on_activated alone, without a second
    // on_enabled.
    if (!top->is_active())
        top->set_active(true);
}

void ScreenSystem::Impl_::pop()
{
    // Null entries left by destroyed screens go together with the screen above them.
    do {
        if (stack.empty())
            return;
        if (Screen* top = stack.back()) {
            top->deactivate();
            top->on_deactivated();
        }
        // Called while the leaving entry is still on the stack, so top_screen still refers to it.
        self->on_screen_popping();
        stack.pop_back();
        // For a stack of A, null, B, the first round removes B and finds nothing to activate; the
        // second removes the null and activates A.
        activate_top();
    } while (!stack.empty() && stack.back() == nullptr);
}

void ScreenSystem::Impl_::pop_to(Screen* screen)
{
    bool first = true;
    // If the target is not on the stack, this empties it. If it is already on top, nothing is
    // removed, yet activate_top still calls its on_activated.
    while (!stack.empty() && stack.back() != screen) {
        if (Screen* top = stack.back()) {
            top->deactivate();
            // The lower screens had on_deactivated when they were covered, so only the first entry
            // can receive it now.
            if (first)
                top->on_deactivated();
        }
        first = false;
        // The screen system above detaches each removed screen's controls here.
        self->on_screen_popping();
        stack.pop_back();
    }
    // Unlike repeated pops, the screens in between are not activated; only the one finally on top
    // is.
    activate_top();
}

} // namespace tovak::screens
