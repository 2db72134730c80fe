// A desktop application that only writes down how it was started: its
// arguments after the first, each followed by a NUL byte, into the file named
// by the first. The file appears whole (written aside, then renamed).

#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const std::string record = argv[1];
    const std::string partial = record + ".partial";
    std::FILE *file = std::fopen(partial.c_str(), "wb");
    if (!file)
        return 1;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        std::fwrite(argument.data(), 1, argument.size(), file);
        std::fputc('\0', file);
    }
    if (std::fclose(file) != 0)
        return 1;
    return std::rename(partial.c_str(), record.c_str()) == 0 ? 0 : 1;
}
