// sieve native reference (same loops as ../ours/sieve.bas): 8190 flags, 1899 primes
#include "keep.h"
int f[8191];  // DIM F(8190)
int main() {
    const int R = 500;
    const int S = 8190;
    int c = 0;
    std::puts("S");
    for (int r = 1; r <= R; ++r) {
        c = 0;
        for (int i = 0; i <= S; ++i) f[i] = 1;
        for (int i = 0; i <= S; ++i) {
            if (f[i] == 0) continue;
            int p = i + i + 3;
            for (int k = i + p; k <= S; k += p) f[k] = 0;
            c = c + 1;
        }
        clobber();  // every pass really runs
        keep(c);
    }
    std::puts("E");
    std::printf("RESULT %d PRIMES\n", c);
}
