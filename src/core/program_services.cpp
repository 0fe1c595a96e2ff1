/*
 * Keeps one function-local static set of services, plus a guard that copies the set and restores
 * it on destruction.
 */
#include "core/program_services.h"

#include <utility>

ProgramServices& GetProgramServices() {
  static ProgramServices services;
  return services;
}

ScopedProgramServices::ScopedProgramServices() : m_saved(GetProgramServices()) {}

ScopedProgramServices::~ScopedProgramServices() { GetProgramServices() = std::move(m_saved); }
