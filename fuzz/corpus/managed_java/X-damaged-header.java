// -[KeepHeading]-
// kept heading

// -[Copyright]-

/**
 * Copyright
 */
package p;

import java.lang.*;


// -[KeepBeforeClass]-
import java.util.List;

// -[Class]-

/**
 * Class Name : X
 * Diagram    : Plan */ B class Y
 * Project    : C:\users\ada
 * @author Ada (final)
 */
@Anno(Z.class) public 
class X$Y<T$ extends Comparable<T$>>
 extends Number>
 extends Number>
{
// -[KeepWithinClass]-
  static { System.out.println(); }

// -[Fields]-

/**
 * A field.
 */
private int count = 0;


// -[Methods]-

/**
 * Makes one.
 */
public X() {
  count = 1;
}

/**
 * A method.
 */
public void run(int n) {
  if (n > 0) { count += n; }
  String s = "}"; // }
}

}


