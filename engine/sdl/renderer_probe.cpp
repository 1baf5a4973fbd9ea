/*
 * Forks a child that makes the accelerated renderer and sends its names back through a pipe, while
 * the parent reads against a deadline. Closing the pipe ends the answer and exit status 0 vouches
 * for it; the parent needs both before it splits the text at the first newline. Once the fork
 * succeeds, the parent waits for the child on every path. Under Emscripten the result is always
 * empty.
 */
#include "engine/sdl/renderer_probe.h"

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#include <SDL_opengl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#endif

namespace engine::sdl {

#ifdef __EMSCRIPTEN__

std::optional<RendererProbe> ProbeAcceleratedRenderer() {
    return std::nullopt;
}

#else

namespace {

constexpr int kProbeTimeoutMs = 5000;

// In the child: make the accelerated renderer on a hidden window and write "name\ngl" to `fd`.
[[noreturn]] void RunProbe(int fd) {
    std::string answer;
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
        SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        SDL_RendererInfo info;
        if (r && SDL_GetRendererInfo(r, &info) == 0 && info.name) {
            answer = info.name;
            // Added even when no GL string follows, since the parent takes text without a newline
            // as no answer.
            answer += '\n';
            if (SDL_GL_GetCurrentContext()) {
                using GetString = const GLubyte*(APIENTRY*)(GLenum);
                auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
                const GLubyte* s = getString ? getString(GL_RENDERER) : nullptr;
                if (s) answer += reinterpret_cast<const char*>(s);
            }
        }
    }
    std::size_t done = 0;
    // A write may take only part of the text, so the rest is sent from where it stopped.
    while (done < answer.size()) {
        ssize_t n = write(fd, answer.data() + done, answer.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // No clean-up: the process ends here, and the parent's window system connection is not ours.
    _exit(answer.empty() ? 1 : 0);
}

}  // namespace

std::optional<RendererProbe> ProbeAcceleratedRenderer() {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        close(fds[0]);
        RunProbe(fds[1]);
    }
    // While the parent held this end open, read would never report the end of the answer.
    close(fds[1]);
    std::string answer;
    // Fixed once, so interrupted calls and an answer in pieces cannot stretch the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kProbeTimeoutMs);
    bool ended = false;
    while (!ended) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) break;
        pollfd p{fds[0], POLLIN, 0};
        int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[256];
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // 0 means the child's end has closed, by a normal exit or a crash; the exit status tells
        // which.
        if (n <= 0) {
            ended = true;
            break;
        }
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    if (!ended) kill(child, SIGKILL);  // a probe that hangs is not waited for any longer
    // Collects the child so that no zombie stays; a signal only restarts the wait.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    std::size_t newline = answer.find('\n');
    if (newline == std::string::npos || newline == 0) return std::nullopt;
    // An answer of "opengl" and a newline gives that name and an empty glRenderer.
    return RendererProbe{answer.substr(0, newline), answer.substr(newline + 1)};
}

#endif

}  // namespace engine::sdl
