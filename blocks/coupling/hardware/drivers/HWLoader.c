/*
 * The hardware-driver loader of RT-VELIX: opens every driver library of the program's "drv"
 * folder, lists them by display name and file name, hands out driver instances and fills the
 * 20-entry tables of the hardware blocks (include/velix/hwdriver.h).
 */
#include <dlfcn.h>
#include <glob.h>
#include <stdio.h>
#include <string.h>

#include "velix/hwdriver.h"

#define MAX_DRIVERS 64

typedef struct {
  void* handle;
  char fileName[256];
  char name[256];
  THWNewInstance newInstance;
  THWFillTable fillTable;
} TDriver;

static TDriver drivers[MAX_DRIVERS];
static int driverCount = 0;

static int CopyText(const char* text, char* buffer, int32_t size) {
  if (buffer == NULL || size <= 0) return 0;
  snprintf(buffer, (size_t)size, "%s", text);
  return 1;
}

VELIX_EXPORT int32_t LD_CreateLoader(void* applicationWindow) {
  (void)applicationWindow;
  return 1;
}

VELIX_EXPORT int32_t LD_OpenDriver(const char* pattern) {
  glob_t found;
  if (pattern == NULL || glob(pattern, 0, NULL, &found) != 0) return driverCount;
  for (size_t i = 0; i < found.gl_pathc && driverCount < MAX_DRIVERS; ++i) {
    const char* slash = strrchr(found.gl_pathv[i], '/');
    const char* file = slash ? slash + 1 : found.gl_pathv[i];
    int known = 0;
    for (int k = 0; k < driverCount; ++k) known |= strcmp(drivers[k].fileName, file) == 0;
    if (known) continue;  /* opened before */
    void* handle = dlopen(found.gl_pathv[i], RTLD_NOW | RTLD_LOCAL);
    if (handle == NULL) continue;
    THWDriverName name = (THWDriverName)(size_t)dlsym(handle, "HWDriverName");
    TDriver* d = &drivers[driverCount];
    d->newInstance = (THWNewInstance)(size_t)dlsym(handle, "HWNewInstance");
    d->fillTable = (THWFillTable)(size_t)dlsym(handle, "HWFillTable");
    if (name == NULL || d->newInstance == NULL || d->fillTable == NULL) {  /* not a driver */
      dlclose(handle);
      continue;
    }
    d->handle = handle;
    snprintf(d->fileName, sizeof d->fileName, "%s", file);
    if (!name(d->name, (int32_t)sizeof d->name)) memcpy(d->name, d->fileName, sizeof d->name);
    d->name[sizeof d->name - 1] = '\0';
    ++driverCount;
  }
  globfree(&found);
  return driverCount;
}

VELIX_EXPORT int32_t LD_GetHWName(int32_t index, char* buffer, int32_t size) {
  if (index < 0 || index >= driverCount) return 0;
  return CopyText(drivers[index].name, buffer, size);
}

VELIX_EXPORT int32_t LD_GetHWDLLName(int32_t index, char* buffer, int32_t size) {
  if (index < 0 || index >= driverCount) return 0;
  return CopyText(drivers[index].fileName, buffer, size);
}

VELIX_EXPORT int32_t LD_GetHWPtr(int32_t index, void** instance) {
  if (instance == NULL) return 0;
  *instance = NULL;
  if (index < 0 || index >= driverCount) return 0;
  *instance = drivers[index].newInstance();
  return *instance != NULL;
}

VELIX_EXPORT int32_t LD_GetDRFunctions(int32_t index, THWDriverTable* table) {
  if (table == NULL) return 0;
  memset(table, 0, sizeof *table);
  if (index < 0 || index >= driverCount) return 0;
  drivers[index].fillTable(table);
  return 1;
}

/* Instances handed out for a selection that was not kept stay with the driver that made them
 * (each block disposes of its own through DrvDispose); nothing is freed behind a block's back. */
VELIX_EXPORT int32_t LD_FreeAllUnusedReserved(void* instance, void* block) {
  (void)instance;
  (void)block;
  return 1;
}

VELIX_EXPORT int32_t LD_CloseDriver(void) {
  for (int i = 0; i < driverCount; ++i) dlclose(drivers[i].handle);
  driverCount = 0;
  return 1;
}
