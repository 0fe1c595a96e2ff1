// A disk that takes no more bytes, for this process and what it starts
// while the limit lives: a write past the limit fails with "File too large"
// as a full disk fails one with "No space left", and the signal it would
// raise is ignored. The limit and the signal's disposition are put back at
// the end of the scope.
#pragma once

#include <signal.h>
#include <sys/resource.h>

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    m_taken = getrlimit(RLIMIT_FSIZE, &m_before) == 0;
    if (!m_taken) return;
    struct rlimit limited = m_before;
    limited.rlim_cur = bytes;
    m_disposition = signal(SIGXFSZ, SIG_IGN);
    m_set = setrlimit(RLIMIT_FSIZE, &limited) == 0;
  }
  ~FileSizeLimit() {
    if (!m_taken) return;
    setrlimit(RLIMIT_FSIZE, &m_before);
    signal(SIGXFSZ, m_disposition);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  // False when the system refused the limit.
  bool IsSet() const { return m_set; }

 private:
  struct rlimit m_before {};
  void (*m_disposition)(int) = SIG_DFL;
  bool m_taken = false;
  bool m_set = false;
};
