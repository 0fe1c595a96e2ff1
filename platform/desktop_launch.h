// Opening things with the desktop and asking the user for a file. Programs
// are started from an argument list (posix_spawnp), never through a shell.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "thread_start.h"

// What starts programs; tests install a fake that records the lists.
class IProcessRunner {
 public:
  virtual ~IProcessRunner() = default;
  // Whether a program of that name is on the PATH.
  virtual bool IsInstalled(const std::string& program) = 0;
  // Starts the program and returns at once; false when it could not start.
  virtual bool Start(const std::vector<std::string>& args) = 0;
  // Runs the program to its end; its standard output goes to output. The
  // exit status, or -1 when it could not run.
  virtual int Run(const std::vector<std::string>& args, std::string& output) = 0;
};

// Borrowed; null restores the real runner.
void SetProcessRunner(IProcessRunner* runner);
IProcessRunner& GetProcessRunner();
// A runner of the real kind, its threads (each waiting for a program it
// started) started by `start`.
std::unique_ptr<IProcessRunner> NewSpawnRunner(ThreadStarter start = StartThread);

// Opens a folder (or file) with the desktop's handler (xdg-open).
bool OpenWithDesktop(const std::string& path);

// The modal open-file dialog (zenity, else kdialog). filter: Windows-style
// "description|pattern|description|pattern", patterns separated by ';'; the
// first pair is selected. The chosen path, or "" on cancel or without a tool.
std::string ShowOpenFileDialog(const std::string& filter);
// The argument lists used for each tool (exposed for the tests).
std::vector<std::string> ZenityOpenFileArgs(const std::string& filter);
std::vector<std::string> KdialogOpenFileArgs(const std::string& filter);
