#pragma once
// Runs the built game as a child process, headless on the dummy video and audio drivers, with
// its standard error (and optionally standard output) written to a file.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/FileFaults.h"

extern char** environ;

namespace zqtest {

// Faults of the device the child runs on (see FileFaults.h).
struct DeviceFaults {
  rlim_t maxFileSize = RLIM_INFINITY;  // a disk that fills up past this size of any file
  bool permissionsBind = false;        // read-only and unreadable modes stop the game even as root
};

struct GameProcessResult {
  int exitCode = -1;  // 128 + signal when the process was killed
  std::string output;
};

// Starts the game; its pid, or -1 when it could not be started.
inline pid_t StartGameProcess(const std::vector<std::string>& args, const std::filesystem::path& outputFile,
                              bool captureStdout, const DeviceFaults& faults = {}) {
  std::vector<std::string> all{ZQ_GAME_EXE};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> env{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    if (entry.rfind("SDL_VIDEODRIVER=", 0) != 0 && entry.rfind("SDL_AUDIODRIVER=", 0) != 0) env.push_back(entry);
  }
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  const std::string out = outputFile.string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (captureStdout) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  pid_t pid = 0;
  int rc = 0;
  if (faults.maxFileSize == RLIM_INFINITY && !faults.permissionsBind) {
    rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  } else {
    // Limits and capabilities must be set between fork and exec: only async-signal-safe calls.
    pid = fork();
    if (pid == 0) {
      const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd >= 0) {
        if (captureStdout) dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
      }
      if (faults.permissionsBind) PermissionsBind::DropForChild();
      if (faults.maxFileSize != RLIM_INFINITY) {
        signal(SIGXFSZ, SIG_IGN);  // stays ignored across exec: the write fails instead
        rlimit limit{faults.maxFileSize, faults.maxFileSize};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    rc = pid < 0 ? errno : 0;
  }
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// Waits for a started game to end; its exit code and output.
inline GameProcessResult WaitGameProcess(pid_t pid, const std::filesystem::path& outputFile) {
  GameProcessResult result;
  if (pid < 0) return result;
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream in(outputFile);
  result.output.assign(std::istreambuf_iterator<char>(in), {});
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

inline GameProcessResult RunGameProcess(const std::vector<std::string>& args, const std::filesystem::path& outputFile,
                                        bool captureStdout, const DeviceFaults& faults = {}) {
  return WaitGameProcess(StartGameProcess(args, outputFile, captureStdout, faults), outputFile);
}

}  // namespace zqtest
