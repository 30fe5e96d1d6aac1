/*
 * The window manager of the animation plug-in (ANXMAN.so): it knows the picture windows of
 * every instance in the process, lists chosen ones in a window of its own and brings one
 * forward by its caption. ANX.so is linked against it, so the plug-in does not load without it.
 * A form argument is the picture window (a QWidget*, or null when the host runs without
 * windows). Plain C.
 */
#ifndef VELIX_ANXMAN_H
#define VELIX_ANXMAN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void AddANXForm(void* form);
void RemoveANXForm(void* form);
void InitANXManager(void* hostWindow);
void AddANXFormMan(void* form);
void RemoveANXFormMan(void* form);
void SetANXFormCaption(void* form);
/* The manager's own window (a QWidget*), or null while it has none. */
void* GetANXManForm(void);
/* 0 hidden, 1 shown, 2 minimised. */
int32_t GetANXManFormState(void);
void SetANXManFormState(uint8_t state);
void ShowANXManForm(void);
void HideANXManForm(void);
/* Brings the registered picture window with this caption (UTF-8) to the front. */
void ShowANXForm(const char* name);
int32_t SetANXManWindowPos_(int32_t x, int32_t y);
/* How many windows are registered and listed (for tests and the list window). */
int32_t ANXManRegisteredCount(void);
int32_t ANXManListedCount(void);

#ifdef __cplusplus
}
#endif

#endif
