/*
 * Starts an Xvfb child process and learns its display number through a pipe: the child reports the
 * number it took, and the constructor reads it up to the newline and turns it into ":N". The
 * destructor ends the child and waits for it, so neither server nor zombie outlives the object.
 */
#include "support/Xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace e2e {

Xvfb::Xvfb() {
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "pipe failed";
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        // Xvfb writes the display number it took to this descriptor once it is ready.
        std::string fd = std::to_string(fds[1]);
        std::vector<const char*> argv = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                                         "1080x1920x24", "-nolisten",  "tcp",      nullptr};
        execvp(argv[0], const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    // The parent must drop its write end: then a child that dies early closes the pipe, and read
    // returns 0 at once instead of poll waiting out its 20 s.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        error_ = "fork failed";
        return;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        error_ = "Xvfb did not start (is the xvfb package installed?)";
        return;
    }
    display_ = ":" + number;
}

Xvfb::~Xvfb() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

}  // namespace e2e
