// Registration of the code-engineering library's persistent classes with the class registry.
#pragma once

// Makes every persistent class of tessary_codegen known by its class id; safe to call again.
void RegisterCodegenClasses();
