// Installs a library's services object for a scope and puts back the one installed before: how
// tests (and the program, for its lifetime) fill the services every library reaches through
// its Get...Services() function.
#pragma once

template <typename Services, Services& (*Installed)()>
class ScopedServices {
public:
  ScopedServices() : saved_(Installed()) {}
  explicit ScopedServices(const Services& services) : saved_(Installed()) { Installed() = services; }
  ~ScopedServices() { Restore(); }
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

  Services* operator->() { return &Installed(); }
  // Puts back the services installed before, ahead of the scope's end.
  void Restore() { Installed() = saved_; }

private:
  Services saved_;
};
