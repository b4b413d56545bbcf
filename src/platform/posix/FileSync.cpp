#include "platform/FileSync.h"
#include <unistd.h>

namespace filesync {

bool toDisk(std::FILE* file) {
    return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

} // namespace filesync
