#pragma once

#include "platform/core/engine.h"

#include <functional>
#include <memory>
#include <string>

namespace sl {

// Runs a scenario script against a running game: one command a line, frames advanced by the script.
// Exit codes: 0 every expectation held, 1 an expectation failed, 2 the script itself is wrong (a
// malformed line, an unknown command, a target that matches nothing). The language is described in
// the README ("Scenario scripts").
class ScriptRunner {
public:
    explicit ScriptRunner(Engine& engine, float frameDt = 1.0f / 60.0f);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Where `print` lines and the final report go; stdout by default. Failures and errors go there too.
    void SetOutput(std::function<void(const std::string&)> out);

    int RunFile(const std::string& path);
    // `fileName` names the script in messages.
    int Run(const std::string& fileName, const std::string& text);

    // The last report line: the failure or error (with file and line), or the summary of a passed run.
    const std::string& Report() const;
    long FramesRun() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sl
