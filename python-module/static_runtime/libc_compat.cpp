// Two names that the C++ runtime linked into the manylinux wheel's module (the compiler's static
// libstdc++, built against a newer C library) takes from the C library, although glibc 2.31, the
// oldest C library the wheel is made for, has neither. Left undefined, a glibc 2.31 loader could not
// load the module at all. Both are defined here with hidden visibility: the runtime inside the
// module binds to them when the module is linked, nothing outside the module sees them, and newer C
// libraries keep their own. Compiled only into the module that carries the C++ runtime
// (MORVIK_STATIC_CXX_RUNTIME).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" {

// The runtime skips atomic operations (reference counts, the locks of static locals) while this
// says that the process has only one thread; newer C libraries set it until a second thread starts.
// Zero means "maybe several threads": the runtime always takes the atomic path, which is correct in
// every process and costs a little time only where it counts references.
[[gnu::visibility("hidden")]] char __libc_single_threaded = 0;

// One of the sources std::random_device may draw from (the module has no use for it; the runtime's
// random_device comes along with its string code): 32 random bits from the kernel, like the C
// library's own, which also never returns without them.
[[gnu::visibility("hidden")]] std::uint32_t arc4random() {
    std::uint32_t value = 0;
    if (getentropy(&value, sizeof value) == 0) {
        return value;
    }
    // Kernels older than getrandom() (Linux 3.17): the random device.
    auto* bytes = reinterpret_cast<unsigned char*>(&value);
    std::size_t have = 0;
    int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    while (fd >= 0 && have < sizeof value) {
        ssize_t got = read(fd, bytes + have, sizeof value - have);
        if (got > 0) {
            have += static_cast<std::size_t>(got);
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    if (fd >= 0) {
        close(fd);
    }
    if (have < sizeof value) {
        std::abort();
    }
    return value;
}

}  // extern "C"
