#include <cstdio>

int main()
{
    std::fputs("merovalix-createdb: not built yet\n", stderr);
    return 1;
}
