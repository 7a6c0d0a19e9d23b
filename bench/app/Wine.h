// Running the Windows programs under Wine: the commands that start them, the
// paths they read files by, and Wine's server kept running across the
// measurements so that no start-up pays for starting it.
#pragma once

#include <string>
#include <vector>

class Wine {
public:
    // Finds wine and wineserver on the PATH and stops any server of the
    // prefix, so that the next program starts one on the benchmark's display.
    // The prefix is WINEPREFIX, which must be set: the benchmark never runs
    // in the user's own prefix. Throws MeasureError when either is missing.
    Wine();
    // Stops the server (wineserver -k) and waits until it has gone.
    ~Wine();
    Wine(const Wine&) = delete;
    Wine& operator=(const Wine&) = delete;

    // Starts a persistent server (wineserver -p); it stays until this object
    // goes.
    void startServer();

    // The command that runs the Windows program `program` with `arguments`.
    std::vector<std::string> command(const std::string& program,
                                     const std::vector<std::string>& arguments) const;
    // The absolute path `path` as a Windows program names it, on drive Z:.
    static std::string windowsPath(const std::string& path);

    const std::string& prefix() const { return prefix_; }
    // What `wine --version` says.
    std::string version() const;

private:
    // Runs wineserver with `option` and waits for it to end.
    void server(const char* option) const;

    std::string wine_;
    std::string wineserver_;
    std::string prefix_;
};
