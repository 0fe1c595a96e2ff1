// The control kinds this program builds, registered with the factory the
// first time it is used.
#pragma once

void RegisterBuiltInControlKinds();
