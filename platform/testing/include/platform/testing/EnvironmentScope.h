#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h> // environ
#include <utility>
#include <vector>

// This process's environment, as "NAME=value" texts, changed by `changes`: "NAME=value" sets a
// variable, a bare "NAME" takes it away. For a program that a test starts with execve.
inline std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
    const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> environment;
    for (const std::string& change : changes) {
        if (change.find('=') != std::string::npos) {
            environment.push_back(change);
        }
    }
    for (char** entry = environ; *entry; ++entry) {
        const std::string name = nameOf(*entry);
        bool changed = false;
        for (const std::string& change : changes) {
            changed = changed || nameOf(change) == name;
        }
        if (!changed) {
            environment.emplace_back(*entry);
        }
    }
    return environment;
}

// Sets and unsets environment variables for the lifetime of the scope, and gives every variable
// it touched its old value (or absence) back when it goes.
class EnvironmentScope {
public:
    EnvironmentScope() = default;
    ~EnvironmentScope() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

    void Set(const std::string& name, const std::string& value) {
        Save(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    void Unset(const std::string& name) {
        Save(name);
        ::unsetenv(name.c_str());
    }

private:
    void Save(const std::string& name) {
        const char* value = std::getenv(name.c_str());
        saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
