#pragma once
// Typed settings: static objects with a key and a default that register with their store when
// built. The store's refresh at start-up adds a missing default to the store and caches the value
// the store then holds; code reads the cached value.
#include "library/ui/Config.h"

#include <string>

namespace tovak {
namespace ui {

class BasicConfigValue {
public:
    virtual ~BasicConfigValue() = default;
    // Brings the value up to date with its store; true when the default had to be added.
    virtual bool refresh() = 0;
};

// A setting of the application store (T: bool, int, unsigned int, float, std::string).
template <class T>
class ConfigValueReadOnly : public BasicConfigValue {
public:
    ConfigValueReadOnly(const char* key, const T& default_value) : m_default(default_value), m_key(key)
    {
        app_config().register_value(this);
    }
    // The cached value: the zero state before the first refresh.
    T value() const { return m_value; }
    const std::string& key() const { return m_key; }

    bool refresh() override
    {
        Config& config = app_config();
        const bool added = !config.value_exist(m_key.c_str());
        if (added)
            config.set_value<T>(m_key.c_str(), m_default);
        m_value = config.value<T>(m_key.c_str(), T());
        return added;
    }

private:
    T m_default;
    T m_value{};
    std::string m_key;
};

// A read-only setting of the user store; its refresh always asks for the store to be saved.
template <class T>
class UserConfigValueReadOnly : public BasicConfigValue {
public:
    UserConfigValueReadOnly(const char* key, const T& default_value) : m_default(default_value), m_key(key)
    {
        user_config().register_value(this);
    }
    T value() const { return m_value; }
    const std::string& key() const { return m_key; }

    bool refresh() override
    {
        Config& config = user_config();
        if (!config.value_exist(m_key.c_str()))
            config.set_value<T>(m_key.c_str(), m_default);
        // The player's file may hold anything: what does not convert gives way to the default.
        m_value = config.value_or_reset<T>(m_key.c_str(), m_default);
        return true;
    }

private:
    T m_default;
    T m_value{};
    std::string m_key;
};

// A writable user setting (T: bool or int), read and written through the user store, so a change
// is seen at once by every reader and saved with the store.
template <class T>
class UserConfigValue : public BasicConfigValue {
public:
    UserConfigValue(const char* key, const T& default_value) : m_default(default_value), m_key(key)
    {
        user_config().register_value(this);
    }
    // The store's value, or the default while the key is missing; a text the player's hand spoiled
    // gives way to the default.
    T value() const { return user_config().value_or_reset<T>(m_key.c_str(), m_default); }
    void set_value(const T& value) { user_config().set_value<T>(m_key.c_str(), value); }
    const std::string& key() const { return m_key; }

    bool refresh() override
    {
        if (!user_config().value_exist(m_key.c_str()))
            user_config().set_value<T>(m_key.c_str(), m_default);
        else
            value();
        return true;
    }

private:
    T m_default;
    std::string m_key;
};

} // namespace ui
} // namespace tovak
