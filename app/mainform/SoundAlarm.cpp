#include "SoundAlarm.h"

#include "Platform.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

const char kPlayer[] = "aplay";
const char kSoundFile[] = "mezamasi.wav";

// Where exec should look for Program: each directory of PATH in turn, as
// execvp would (an empty entry is the working directory).
std::vector<std::string> PlayerCandidates(const char *Program)
{
    const char *path = std::getenv("PATH");
    const std::string search = path ? path : "/bin:/usr/bin";
    std::vector<std::string> candidates;
    std::string::size_type begin = 0;
    for (;;) {
        const std::string::size_type end = search.find(':', begin);
        std::string directory = search.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        if (directory.empty())
            directory = ".";
        candidates.push_back(directory + "/" + Program);
        if (end == std::string::npos)
            break;
        begin = end + 1;
    }
    return candidates;
}

// In the player's process: only async-signal-safe calls from here on.
[[noreturn]] void ExecPlayer(const std::vector<std::string> &Candidates, char *const Arguments[], int MostDescriptors)
{
    // The player shares the environment, the working directory and standard
    // output and error with the program, nothing else: not the X connection.
    if (syscall(SYS_close_range, 3U, ~0U, 0U) != 0) {
        for (int fd = 3; fd < MostDescriptors; ++fd)
            close(fd);
    }
    for (const std::string &candidate : Candidates)
        execve(candidate.c_str(), Arguments, environ);
    _exit(127);
}

// Starts the player on SoundFile in the background and returns at once. The
// player is started in a grandchild, so it is never a child of the program
// left to reap; whether it could be started is not awaited.
void StartPlayer(const std::string &SoundFile)
{
    // Everything the child needs is made before fork: after it, in a program
    // with threads, only async-signal-safe calls are allowed.
    const std::vector<std::string> candidates = PlayerCandidates(kPlayer);
    std::string program = kPlayer;
    std::string argument = SoundFile;
    char *const arguments[] = {program.data(), argument.data(), nullptr};
    struct rlimit limit {};
    const int mostDescriptors = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < 65536
                                    ? int(limit.rlim_cur)
                                    : 65536;

    const pid_t child = fork();
    if (child < 0)
        return;
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild == 0)
            ExecPlayer(candidates, arguments, mostDescriptors);
        _exit(0);
    }
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

void RingBells()
{
    Beep();
    for (int i = 0; i < 4; ++i) {
        Sleep(500);
        Beep();
    }
}

} // namespace

std::string SoundFilePath(const std::string &ExeName)
{
    std::string path = ExtractFilePath(ExeName);
    if (path.empty())
        return path;
    if (path.back() != '/')
        path += '/';
    return path + kSoundFile;
}

void SoundAlarm(int Kind)
{
    if (Kind == 1) {
        RingBells();
    } else if (Kind == 0) {
        const std::string soundFile = SoundFilePath(Application->GetExeName());
        // With no directory to look in, nothing is played: a file of that
        // name in the working directory is not the program's.
        if (!soundFile.empty())
            StartPlayer(soundFile);
    }
}
