/*
 * Starts the server as a child process and learns its port from the first line it prints, which
 * arrives through a pipe on its standard output. A failed start does not throw: it leaves a
 * message in m_Error and the port at 0. Stop ends the child and closes the pipe, both after a bad
 * start and from the destructor. PumpUntil then lets a test wait in real time for work delivered
 * through the main-thread queue.
 */
#include "support/DevServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/MainThreadQueue.h"

#ifndef ZQ_TOOLS_DIR
#error "ZQ_TOOLS_DIR names the build folder of the tools"
#endif

namespace test {
namespace {

constexpr const char* kServerPath = ZQ_TOOLS_DIR "/devserver/zq-devserver";
constexpr int kStartTimeoutMs = 5000;

// Reads up to the first line feed, giving up after the deadline.
bool ReadFirstLine(int fd, std::string& line) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  char c = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd pfd{fd, POLLIN, 0};
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    deadline - std::chrono::steady_clock::now())
                                    .count());
    // Poll waits without limit on a negative timeout, so time that has run out is raised to 1 ms.
    int ready = poll(&pfd, 1, std::max(left, 1));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    ssize_t got = read(fd, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    if (c == '\n') return true;
    line += c;
  }
  return false;
}

}  // namespace

DevServer::DevServer(std::vector<std::string> args) {
  args.insert(args.begin(), {kServerPath, "--port", "0"});
  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must not change from here on. The array is
  // built before the fork because the child must not allocate.
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  // Both ends close on exec, but the copy dup2 makes on standard output does not carry the flag
  // and stays open in the server.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    m_Error = std::string("pipe: ") + std::strerror(errno);
    return;
  }
  pid_t parent = getpid();
  m_Pid = fork();
  if (m_Pid < 0) {
    m_Error = std::string("fork: ") + std::strerror(errno);
    close(pipeFds[0]);
    close(pipeFds[1]);
    return;
  }
  if (m_Pid == 0) {
    // Only async-signal-safe calls between fork and exec: the test process has threads.
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test
    // If the parent died before prctl took effect, no death signal would come; a changed parent id
    // reveals that.
    if (getppid() != parent) _exit(127);
    dup2(pipeFds[1], STDOUT_FILENO);
    execv(kServerPath, argv.data());
    _exit(127);
  }
  // With the parent's write end closed, a child that exits early gives end of file at once instead
  // of using up the timeout.
  close(pipeFds[1]);
  m_Output = pipeFds[0];

  std::string line;
  const std::string prefix = "listening on 127.0.0.1:";
  if (!ReadFirstLine(m_Output, line) || line.rfind(prefix, 0) != 0) {
    m_Error = "zq-devserver did not start (" + std::string(kServerPath) + "): '" + line + "'";
    Stop();
    return;
  }
  m_Port = std::atoi(line.c_str() + prefix.size());
  if (m_Port <= 0) {
    m_Error = "bad port in '" + line + "'";
    Stop();
  }
}

DevServer::~DevServer() { Stop(); }

std::string DevServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_Port) + path;
}

// Can be called again: once m_Pid and m_Output are -1, both blocks are skipped.
void DevServer::Stop() {
  m_Port = 0;
  if (m_Pid > 0) {
    kill(m_Pid, SIGTERM);
    // A clean stop takes milliseconds; do not let a wedged server hold up the tests.
    for (int i = 0; i < 200; ++i) {
      if (waitpid(m_Pid, nullptr, WNOHANG) == m_Pid) {
        m_Pid = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (m_Pid > 0) {
      kill(m_Pid, SIGKILL);
      waitpid(m_Pid, nullptr, 0);
      m_Pid = -1;
    }
  }
  if (m_Output >= 0) {
    close(m_Output);
    m_Output = -1;
  }
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The queue is pumped and the condition tested before the clock is checked, so a zero timeout
    // still gets one full round.
    engine::MainThreadQueue::Pump(0.0);
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace test
