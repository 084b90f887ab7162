// Sequential file benchmark native reference (same passes as ../ours/fileseq.bas): stdio
// lines written with fprintf, read back with fscanf and with fgets.
// @DIR@ is the scratch directory, filled in by the runner.
#include <cstdlib>
#include <cstring>
#include "keep.h"
int main() {
    const int R = 10;
    const char* name = "@DIR@seq.dat";
    const char* t = "ABCDEFGHIJKLMNOP";
    long s = 0, l = 0, n = 0;
    double v = 0;
    for (int r = 1; r <= R; ++r) {
        std::FILE* f = std::fopen(name, "w");
        for (int i = 1; i <= 20000; ++i) std::fprintf(f, " %d ,%s\n", i % 100, t);
        std::fclose(f);
        f = std::fopen(name, "r");
        s = 0, l = 0;
        char b[64];
        for (int i = 1; i <= 20000; ++i) {
            int a;
            if (std::fscanf(f, " %d ,%63s", &a, b) != 2) break;
            s += a, l += long(std::strlen(b));
        }
        std::fclose(f);
        f = std::fopen(name, "r");
        v = 0, n = 0;
        char line[256];
        while (std::fgets(line, sizeof line, f)) v += std::atof(line), ++n;
        std::fclose(f);
    }
    std::printf("RESULT %ld %ld %.0f %ld\n", s, l, v, n);
}
