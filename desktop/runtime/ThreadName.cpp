/*
 * Reads and sets the calling thread's name through pthreads, cutting it to 15 characters because
 * Linux refuses longer ones.
 */
#include "desktop/runtime/ThreadName.h"

#include <pthread.h>

namespace store::desktop {

std::string CurrentThreadName() {
    char name[64] = {};
    if (pthread_getname_np(pthread_self(), name, sizeof name) != 0) return "?";
    return name;
}

void NameCurrentThread(const std::string& name) {
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}

}  // namespace store::desktop
