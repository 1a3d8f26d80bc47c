#include "host/window/frame_presenter.h"

#include <SDL_opengl.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "host/window/gpu_presenter.h"
#include "host/window/surface_presenter.h"

namespace host {
namespace {

// A GL renderer that rasterises on the CPU (Mesa's llvmpipe and softpipe,
// the generic software rasteriser) is only a slow way to copy pixels.
bool RendersInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
  const std::string_view name = info.name;
  if (name == "software") return true;
  if (name.substr(0, 6) != "opengl" || !SDL_GL_GetCurrentContext()) return false;
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* text = get_string ? get_string(GL_RENDERER) : nullptr;
  if (!text) return false;
  const std::string_view gl = reinterpret_cast<const char*>(text);
  for (std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (gl.find(soft) != std::string_view::npos) return true;
  }
  return false;
}

// Whether asking for a GPU renderer can find one, told without loading GL:
// not when the software renderer is asked for by name, nor on a machine with
// no GPU device (a virtual machine, a container, a server running Xvfb).
bool MayHaveGpu() {
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (driver && std::string_view(driver) == "software") return false;
  std::error_code ec;
  for (const char* device : {"/dev/dri", "/dev/nvidia0"}) {
    if (std::filesystem::exists(device, ec)) return true;
  }
  return false;
}

}  // namespace

SDL_Rect FourByThree(int width, int height) {
  int w = width, h = width * 3 / 4;
  if (h > height) {
    h = height;
    w = height * 4 / 3;
  }
  return {(width - w) / 2, (height - h) / 2, w, h};
}

bool HardwareRendererAvailable() {
  if (!MayHaveGpu()) return false;
  int answer_pipe[2];
  if (pipe2(answer_pipe, O_CLOEXEC) != 0) return false;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    // The child asks and ends; what it loaded goes with it.
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDERR_FILENO);
    char answer = 0;
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
      SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
      SDL_Renderer* renderer =
          window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
      answer = renderer && !RendersInSoftware(renderer);
    }
    (void)!write(answer_pipe[1], &answer, 1);
    _exit(0);
  }
  close(answer_pipe[1]);
  char answer = 0;
  const bool told = child > 0 && read(answer_pipe[0], &answer, 1) == 1;
  close(answer_pipe[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return told && answer == 1;
}

Result<std::unique_ptr<FramePresenter>> CreateFramePresenter(SDL_Window* window, bool gpu) {
  // Left to itself, SDL backs a window's surface with a renderer, and so
  // with GL, both for the software renderer and for SurfacePresenter.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (gpu) {
    SdlRenderer renderer(
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (renderer && !RendersInSoftware(renderer.get())) {
      return std::make_unique<GpuPresenter>(std::move(renderer));
    }
  }
  if (!SDL_GetWindowSurface(window)) return Failure{SDL_GetError()};
  return std::make_unique<SurfacePresenter>(window);
}

}  // namespace host
