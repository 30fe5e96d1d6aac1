/* Target definitions of generated controller code: memory placement attributes and the
   parameter access types. Included by the generated header and C file. */
#ifndef REGDEF_H
#define REGDEF_H

/* Placement of code and of variables in target memory; empty on a hosted system. */
#ifndef MEM_ATTRIBUTE
#define MEM_ATTRIBUTE
#endif
#ifndef MEM_ATTRIBUTE_VAR
#define MEM_ATTRIBUTE_VAR
#endif

/* A point of a table (characteristic curve, fuzzy set): x and y in the signal type. */
typedef struct { SVartyp x, y; } SVartypPoint;

/* Setting and reading one parameter of a block's parameter structure by its number. */
typedef int (*SetParFct_t)(void *params, int number, double value);
typedef int (*GetParFct_t)(void *params, int number, double *value);

/* The parameter-modifier and parameter-value blocks: the target's access function, its
   parameter structure and the parameter's number (no target: NULL, NULL, 0). */
typedef struct { SetParFct_t fctaddr; void *parStruct; int parId; } PARMODStruct;
typedef struct { GetParFct_t fctaddr; void *parStruct; int parId; } PARVIEWStruct;

#endif
