// Along the layers: platform is the one layer that includes system headers.

#include <sys/stat.h>
#include <unistd.h>
