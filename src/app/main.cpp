#include <cstdio>

int main() {
    std::puts("grillfield");
    return 0;
}
