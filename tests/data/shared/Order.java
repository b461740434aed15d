// -[KeepHeading]-


// -[Copyright]-

/**
 * 
 * 
 * Source file created and managed by Tessary (TM) Kavrel Software.
 * To maintain code and model synchronization you may directly edit code in method bodies
 * and any sections starting with the 'Keep_*' marker. Make all other changes via Tessary.
 * See https://tessary.example.org for more details.
 */
package com.example.shop;

import java.lang.*;


// -[KeepBeforeClass]-
import java.util.ArrayList;
import java.util.List;

// -[Class]-

/**
 * Class Name : Order
 * Diagram    : Second
 * Type       : class
 * 
 * @author Ada
 */
public class Order
{
// -[KeepWithinClass]-
    // Written by hand: the lines of the order, kept by every regeneration.
    private final List<String> lines = new ArrayList<String>();

    public int lineCount() { return lines.size(); }

// -[Fields]-


// -[Methods]-

}
