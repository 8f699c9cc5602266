/*
 * Command-line entry point that runs the save tool over POSIX file access.
 */
#include <iostream>
#include <memory>

#include "SaveTool.h"
#include "platform/backend/posix/PosixFiles.h"
#include "platform/files.h"

int main(int argc, char** argv) {
    gf::Files::SetBackend(std::make_shared<gf::PosixFilesBackend>());
    // Skips argv[0], the program name; Run's result becomes the exit status.
    return gf::SaveTool::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
