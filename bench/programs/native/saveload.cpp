// SAVE and LOAD benchmark native reference (the nearest thing to ../ours/saveload.bas): the
// program text (ours, @BAS@, read once) written to a file and read back line by line, R
// times; then the numbers of its DATA lines summed. @DIR@ is the scratch directory.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "keep.h"
static std::vector<std::string> ReadLines(const char* name) {
    std::vector<std::string> lines;
    std::FILE* f = std::fopen(name, "r");
    char line[1024];
    while (f && std::fgets(line, sizeof line, f)) lines.emplace_back(line);
    if (f) std::fclose(f);
    return lines;
}
int main() {
    const int R = 100;
    std::vector<std::string> program = ReadLines("@BAS@");
    int r;
    for (r = 1; r <= R; ++r) {
        std::FILE* f = std::fopen("@DIR@prog.txt", "w");
        for (const std::string& line : program) std::fputs(line.c_str(), f);
        std::fclose(f);
        program = ReadLines("@DIR@prog.txt");
    }
    long s = 0, c = 0;
    for (const std::string& line : program) {
        int start = 0;  // behind "NUMBER DATA "
        if (std::sscanf(line.c_str(), "%*d DATA %n", &start) != 0 || start == 0) continue;
        for (const char* p = line.c_str() + start; *p; ++p) {
            const long a = std::strtol(p, const_cast<char**>(&p), 10);
            if (a >= 0) s += a, ++c;
            if (*p != ',') break;
        }
    }
    std::printf("RESULT %d %ld %ld\n", r - 1, s, c);
}
