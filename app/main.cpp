// Process entry of the terminal.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("ZelTerminal %s\n", ZEL_VERSION);
            return 0;
        }
    }
    std::printf("ZelTerminal %s: the desktop shell is not built yet; try --version\n", ZEL_VERSION);
    return 0;
}
