// The wheel service's own images (drawn at build time by res/make_icons.py). Read by the resource
// script too: plain definitions only.
#pragma once

#define IDI_VORLIX_RUNNING 101
#define IDI_VORLIX_PAUSED 102
