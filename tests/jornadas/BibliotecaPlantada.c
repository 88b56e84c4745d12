/* A library planted under the name of one the program and the probe load, in the folder the user
 * starts the program from. It defines none of that library's names: all its initialiser does is
 * leave a mark there, "marca-<program>". */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

__attribute__((constructor)) static void Marcar(void) {
    char nome[256];
    snprintf(nome, sizeof nome, "marca-%s", program_invocation_short_name);
    const int fd = open(nome, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0)
        close(fd);
}
