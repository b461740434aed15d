// The persistent classes of the model, registered with the zeps class registry.
#pragma once

// Registers every persistent class of the model; safe to call more than once.
void RegisterModelClasses();
