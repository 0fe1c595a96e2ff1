// The source file the entity errors name.
#pragma once

inline constexpr const char* kEntityFile = "src\\entity.cpp";
