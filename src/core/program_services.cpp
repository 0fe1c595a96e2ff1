#include "core/program_services.h"

ProgramServices& GetProgramServices() {
  static ProgramServices services;
  return services;
}

ScopedProgramServices::ScopedProgramServices() : m_saved(GetProgramServices()) {}

ScopedProgramServices::~ScopedProgramServices() { GetProgramServices() = m_saved; }
