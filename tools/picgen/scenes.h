/*
 * Declares the picture functions under one shared signature, so that a Scene can pair any of them
 * with a name and a caller can draw it knowing only a canvas and a seed.
 */
#pragma once

#include "canvas.h"

#include <cstdint>

// Every picture is a pure function of its seed, so the whole set can be regenerated exactly.
using SceneFn = void (*)(Canvas&, uint32_t seed);

struct Scene {
    // Not owned: the text must outlive the Scene, as a string literal does.
    const char* name;
    // A plain function pointer, so a lambda with captures won't convert to it.
    SceneFn draw;
};

void jigsawLake(Canvas& cv, uint32_t seed);
void jigsawMountains(Canvas& cv, uint32_t seed);
void jigsawSunset(Canvas& cv, uint32_t seed);
void jigsawForest(Canvas& cv, uint32_t seed);
void jigsawHarbour(Canvas& cv, uint32_t seed);
void jigsawAurora(Canvas& cv, uint32_t seed);

void logicTiles(Canvas& cv, uint32_t seed);
void logicGlass(Canvas& cv, uint32_t seed);
void logicQuilt(Canvas& cv, uint32_t seed);
void logicWaves(Canvas& cv, uint32_t seed);
void logicMandala(Canvas& cv, uint32_t seed);
void logicCircuit(Canvas& cv, uint32_t seed);

void mosaicMeadow(Canvas& cv, uint32_t seed);
void mosaicDesert(Canvas& cv, uint32_t seed);
void mosaicReef(Canvas& cv, uint32_t seed);
void mosaicCity(Canvas& cv, uint32_t seed);
void mosaicGarden(Canvas& cv, uint32_t seed);
void mosaicIslands(Canvas& cv, uint32_t seed);
