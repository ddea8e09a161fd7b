#pragma once
// Storage faults a player's device can have, made without privileges: a folder that cannot be
// written, a file that cannot be read, and a disk that is full (a file-size limit on this
// process: writes past it fail as they would on a full disk).
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>

namespace zqtest {

// Root ignores permission bits; while this lives, the calling thread's root powers over files
// are set aside (capabilities are per thread), so the bits bind as they do for a player.
class PermissionsBind {
 public:
  PermissionsBind() {
    if (geteuid() != 0) return;
    if (syscall(SYS_capget, &m_header, m_saved) != 0) return;
    __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
    m_dropped = syscall(SYS_capset, &m_header, reduced) == 0;
  }
  ~PermissionsBind() {
    if (m_dropped) syscall(SYS_capset, &m_header, m_saved);
  }
  PermissionsBind(const PermissionsBind&) = delete;
  PermissionsBind& operator=(const PermissionsBind&) = delete;

  // For a child about to exec as root: the powers leave its bounding set for good.
  static void DropForChild() {
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
  }

 private:
  __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct m_saved[2]{};
  bool m_dropped = false;
};

// `path` gets `mode` (0555: read-only folder, 0000 on a file: unreadable) until this goes.
class ModeFault {
 public:
  ModeFault(std::filesystem::path path, std::filesystem::perms mode)
      : m_path(std::move(path)), m_old(std::filesystem::status(m_path).permissions()) {
    std::filesystem::permissions(m_path, mode);
  }
  ~ModeFault() { std::filesystem::permissions(m_path, m_old); }
  ModeFault(const ModeFault&) = delete;
  ModeFault& operator=(const ModeFault&) = delete;

 private:
  std::filesystem::path m_path;
  std::filesystem::perms m_old;
  PermissionsBind m_bind;
};

// Files of this process cannot grow past `bytes` until this goes; the signal such a write
// raises is ignored, so the write fails with an error as on a full disk.
class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_old);
    m_oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_old;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &m_old);
    signal(SIGXFSZ, m_oldHandler);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit m_old{};
  sighandler_t m_oldHandler = SIG_DFL;
};

}  // namespace zqtest
