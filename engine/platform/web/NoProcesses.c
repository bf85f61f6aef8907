// A page cannot start programs, and the browser's C library has no
// posix_spawnp at all. The engine's POSIX helpers still link it (to hand web
// addresses to the desktop's opener); here it refuses, as a system without the
// program would. The web device opens addresses itself and never gets here.
#include <errno.h>
#include <spawn.h>

int posix_spawnp(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]) {
    (void)pid;
    (void)file;
    (void)actions;
    (void)attributes;
    (void)argv;
    (void)envp;
    return ENOSYS;
}
