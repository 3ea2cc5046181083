// Runs the built zelvorin-cli in a child process and captures its exit status, stdout and stderr.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ShellWords.h"
#include "TempFolder.h"

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;

    nlohmann::json Json() const {
        return nlohmann::json::parse(out, nullptr, /*allow_exceptions=*/false);
    }
};

// input, when given, becomes the program's standard input; otherwise it reads an empty one. dataHome is
// the program's XDG_DATA_HOME; by default a folder of the run's own.
inline CliRun RunCli(const std::vector<std::string>& args, const std::string& input = "", const std::string& dataHome = "") {
    TempFolder io;
    const std::string in = io.Write("stdin", input);
    // The default record file and the snapshots lie in a data folder of the run's own, never the user's.
    std::string command = "XDG_DATA_HOME=" + ShellQuote(dataHome.empty() ? io.File("data") : dataHome) + " " + ShellQuote(ZELVORIN_CLI_PATH);
    for (const auto& a : args) command += " " + ShellQuote(a);
    command += " <" + ShellQuote(in) + " >" + ShellQuote(io.File("stdout")) + " 2>" + ShellQuote(io.File("stderr"));
    CliRun run;
    const int status = std::system(command.c_str());
    if (status != -1 && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.out = ReadFileBytes(io.File("stdout"));
    run.err = ReadFileBytes(io.File("stderr"));
    return run;
}
