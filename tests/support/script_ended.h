// Thrown by a scripted keyboard or platform when the program asks for more than its script
// holds, so that a test never hangs.
#pragma once

namespace support {

struct ScriptEnded {};

}  // namespace support
