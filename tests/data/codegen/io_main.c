/* I/O description of a test target: its main function drives the controller. */

/*MYMAIN*/
#MAINFUNCTION
#include <stdio.h>
int main(void)
{
  SVartyp Verstaerker_1_1I1=3.5, Verstaerker_1_1O1=0, Speicher_2O1=0;
  int k;
  #INSERTINITCONTROLCALL;
  printf("%g %g\n", (double)Verstaerker_1_1O1, (double)Speicher_2O1);
  for (k=1; k<=5; k++) {
    #INSERTCONTROLCALL;
    printf("%g %g\n", (double)Verstaerker_1_1O1, (double)Speicher_2O1);
  }
  printf("step %g\n", (double)(1/#INSERTINVDELTAT));
  #INSERTFREECONTROLCALL;
  return 0;
}
/*END*/
