#pragma once
// The session's listener lists: one list per game-action kind (0 to 22), through which the running
// game announces its events. A notify calls the listeners subscribed when it began that are still
// subscribed at their turn, in subscription order; a listener may unsubscribe itself or any other
// during a notify: the node leaves the walk at once and is freed when the outermost notify ends.
#include <boost/function.hpp>
#include <cstddef>
#include <vector>

namespace tovak::brakken::logic {
class GameAction;
}

namespace tovak::brakken::core {

// How a list finds the kind of an action: its `kind` field.
template <class Action>
struct ActionKindOf {
    static int get(const Action& action) { return action.kind; }
};

template <class Action>
class ActionListenerLists {
public:
    static constexpr int kKinds = 23;
    using Listener = boost::function<void(const Action&)>;
    // A listener's handle: the identity of its node, valid until it is unsubscribed.
    using Handle = const void*;

    ActionListenerLists()
    {
        for (Node& head : m_heads)
            head.prev = head.next = &head;
    }
    // Frees every node without calling anybody.
    ~ActionListenerLists()
    {
        for (Node& head : m_heads) {
            for (Node* node = head.next; node != &head;) {
                Node* next = node->next;
                delete node;
                node = next;
            }
        }
    }
    ActionListenerLists(const ActionListenerLists&) = delete;
    ActionListenerLists& operator=(const ActionListenerLists&) = delete;

    // Appends the listener to the list of `kind`; nothing (a null handle) for a kind outside 0 to 22.
    Handle subscribe(int kind, const Listener& listener)
    {
        if (kind < 0 || kind >= kKinds)
            return nullptr;
        Node& head = m_heads[static_cast<size_t>(kind)];
        Node* node = new Node{head.prev, &head, listener, false};
        head.prev->next = node;
        head.prev = node;
        return node;
    }

    // Removes the listener of the handle; nothing for a handle no list holds.
    void unsubscribe(Handle handle)
    {
        Node* node = find(handle);
        if (!node)
            return;
        if (m_depth > 0) {
            node->removed = true;
            m_removed.push_back(node);
            return;
        }
        remove_node(node);
    }

    // Calls the listeners of the action's kind; an empty listener raises boost::bad_function_call.
    void notify(const Action& action)
    {
        const int kind = ActionKindOf<Action>::get(action);
        if (kind < 0 || kind >= kKinds)
            return;
        Node& head = m_heads[static_cast<size_t>(kind)];
        if (head.next == &head)
            return;
        Depth depth(*this);
        // Listeners subscribed during the walk come after `last` and are not called by it.
        Node* last = head.prev;
        for (Node* node = head.next;; node = node->next) {
            if (!node->removed)
                node->listener(action);
            if (node == last)
                break;
        }
    }

    // Listeners subscribed to `kind` and not removed.
    size_t size(int kind) const
    {
        if (kind < 0 || kind >= kKinds)
            return 0;
        size_t count = 0;
        const Node& head = m_heads[static_cast<size_t>(kind)];
        for (const Node* node = head.next; node != &head; node = node->next)
            count += node->removed ? 0 : 1;
        return count;
    }

private:
    struct Node {
        Node* prev = nullptr;
        Node* next = nullptr;
        Listener listener;
        bool removed = false;
    };

    // Counts nested notifies; the outermost one frees the nodes removed while it ran.
    struct Depth {
        ActionListenerLists& lists;
        explicit Depth(ActionListenerLists& l) : lists(l) { ++lists.m_depth; }
        ~Depth()
        {
            if (--lists.m_depth > 0)
                return;
            std::vector<Node*> removed;
            removed.swap(lists.m_removed);
            for (Node* node : removed)
                lists.remove_node(node);
        }
    };

    Node* find(Handle handle)
    {
        if (!handle)
            return nullptr;
        for (Node& head : m_heads) {
            for (Node* node = head.next; node != &head; node = node->next) {
                if (node == handle)
                    return node->removed ? nullptr : node;
            }
        }
        return nullptr;
    }

    void remove_node(Node* node)
    {
        node->prev->next = node->next;
        node->next->prev = node->prev;
        delete node;
    }

    Node m_heads[kKinds];
    int m_depth = 0;
    std::vector<Node*> m_removed;
};

using GameActionListeners = ActionListenerLists<logic::GameAction>;

} // namespace tovak::brakken::core
