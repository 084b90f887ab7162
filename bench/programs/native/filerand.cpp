// Random file benchmark native reference (same passes as ../ours/filerand.bas): 32-byte
// records placed with fseek, written with fwrite and read with fread.
// @DIR@ is the scratch directory, filled in by the runner.
#include <cstring>
#include "keep.h"
struct Record {
    short key;
    float value;
    char text[26];
} __attribute__((packed));
int main() {
    const int R = 5;
    const char* name = "@DIR@rand.dat";
    long c = 0;
    double s = 0;
    for (int r = 1; r <= R; ++r) {
        std::FILE* f = std::fopen(name, "wb");
        int p = 0;
        for (int i = 1; i <= 10000; ++i) {
            Record rec{};
            rec.key = short(p + 1), rec.value = float((p + 1) % 100);
            std::memset(rec.text, ' ', sizeof rec.text);
            std::memcpy(rec.text, "RECORD", 6);
            std::fseek(f, long(p) * 32, SEEK_SET);
            std::fwrite(&rec, sizeof rec, 1, f);
            p += 7919;
            if (p >= 10000) p -= 10000;
        }
        std::fclose(f);
        f = std::fopen(name, "rb");
        s = 0, c = 0, p = 0;
        for (int i = 1; i <= 10000; ++i) {
            Record rec;
            std::fseek(f, long(p) * 32, SEEK_SET);
            if (std::fread(&rec, sizeof rec, 1, f) != 1) break;
            if (rec.key == p + 1 && std::memcmp(rec.text, "RECORD", 6) == 0) ++c;
            s += rec.value;
            p += 3761;
            if (p >= 10000) p -= 10000;
        }
        std::fclose(f);
    }
    std::printf("RESULT %ld %.0f\n", c, s);
}
