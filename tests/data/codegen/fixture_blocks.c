/* Library blocks of the test emitters: a proportional element and a unit delay. */

/*P-Element*/
#>CONSTFILE
typedef struct { SVartyp K; } PStruct;
#>NORMALFILE
#include <math.h>
#define P_ELEMENT_USED 1
MEM_ATTRIBUTE SVartyp P_fct(PStruct *p, SVartyp u)
{
  return MUL(p->K, u);
}
/*END*/

/*Unit-Delay*/
#>CONSTFILE
typedef struct { SVartyp Y0; } UDStruct;
#>NORMALFILE
#define P_ELEMENT_USED 1
/*END*/

/*Nested-Outer*/
#INSERTBLOCK /*Nested-Inner*/
int nested_outer(void) { return nested_inner() + 1; }
#include <math.h> /* stays in the body */
/*END*/

/*Nested-Inner*/
int nested_inner(void) { return 1; }
/*END*/

/*Const-File-Block*/
#>CONSTFILE
#define IN_HEADER 1
int header_line;
#>NORMALFILE
int body_line;/*END*/


/* Must stay the last block: it has no end marker. */
/*Broken-Outer*/
int broken_before;
#INSERTBLOCK /*Missing-Marker*/
int broken_after;
/*END*/

/*Unended-Block*/
int never_ends;
